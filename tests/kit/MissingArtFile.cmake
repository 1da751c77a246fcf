# Lists one file that exists and one that does not: configuring must stop and
# name the missing one.
include(${MIRL_ART_TABLE_MODULE})
mirl_art_files(files "${FOLDER}" zeta.json nothere@1x.png)
message(STATUS "not reached: ${files}")
