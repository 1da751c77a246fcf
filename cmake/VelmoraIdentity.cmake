# The product's identity, kept in one place: the plug-in targets, the kit's
# title strip and About panel, and the LV2 URI all read these variables.

set(VELMORA_PRODUCT_NAME "Velmora LQM-350")
set(VELMORA_COMPANY_NAME "Quillfern Audio")
set(VELMORA_MAKER_HOST   "quillfern.audio")
set(VELMORA_MAKER_URL    "https://${VELMORA_MAKER_HOST}")
set(VELMORA_LV2_URI      "${VELMORA_MAKER_URL}/lv2/velmora")
set(VELMORA_DESCRIPTION  "A master-bus EQ with six gentle faders, each moving one broad region by up to 3 dB.")
set(VELMORA_MANUFACTURER_CODE Qlfn)
set(VELMORA_PLUGIN_CODE       Vm35)
set(VELMORA_VERSION "${PROJECT_VERSION}")
