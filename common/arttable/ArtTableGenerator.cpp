// Build tool: turns resource files into a C++ table of named, read-only byte
// blocks that travel inside the plug-in (nothing is read from disk at run time).
//
//   ArtTableGenerator <namespace> <header name> <output folder> <file>...
//
// The files are given in table order. Each becomes <namespace>Data<i>.cpp: its
// bytes unchanged plus one zero byte, so text documents can also be read as
// C strings. <namespace>Table.cpp holds the lookup by identifier and the two
// name lists; the header declares it all, with every size as a constant.
//
// The bytes are written as string literals because the compiler reads those
// many times faster than brace lists. Output files are rewritten only when
// their text changes, so a changed picture recompiles only its own block.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Resource
{
    std::string fileName;
    std::string identifier;
    std::vector<unsigned char> bytes;
    std::uint32_t hash = 0;
};

[[noreturn]] void fail (const std::string& message)
{
    std::cerr << "ArtTableGenerator: " << message << '\n';
    std::exit (1);
}

std::string fileNameOf (const std::string& path)
{
    const auto slash = path.find_last_of ("/\\");
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// "cap0@1x.png" -> "cap01x_png": every "@" dropped, every "." made "_".
std::string identifierFor (const std::string& fileName)
{
    std::string id;

    for (const auto c : fileName)
    {
        if (c == '@')
            continue;

        id += (c == '.' ? '_' : c);
    }

    const auto isLetter = [] (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    bool valid = ! id.empty() && isLetter (id.front());

    for (const auto c : id)
        valid = valid && (isLetter (c) || isDigit (c));

    if (! valid)
        fail ("\"" + fileName + "\" does not give a C++ identifier (use letters, digits, one \"@\" and one \".\")");

    return id;
}

// The lookup hash: h = h * 31 + c over the bytes, each taken as a signed char.
std::uint32_t hashOf (const std::string& identifier)
{
    std::uint32_t h = 0;

    for (const auto c : identifier)
        h = h * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (c)));

    return h;
}

std::vector<unsigned char> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        fail ("cannot read art file " + path);

    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// Printable ASCII stays as it is; everything else, quotes, backslashes and "?"
// (no trigraph surprises) become three-digit octal escapes, which never
// swallow a following digit.
void writeLiteral (std::ostream& out, const std::vector<unsigned char>& bytes)
{
    constexpr std::size_t lineLength = 120;
    std::string line;

    const auto flush = [&]
    {
        out << "    \"" << line << "\"\n";
        line.clear();
    };

    for (const auto b : bytes)
    {
        if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?')
        {
            line += static_cast<char> (b);
        }
        else
        {
            char escaped[5];
            std::snprintf (escaped, sizeof (escaped), "\\%03o", static_cast<unsigned int> (b));
            line += escaped;
        }

        if (line.size() >= lineLength)
            flush();
    }

    if (! line.empty() || bytes.empty())
        flush();
}

void writeIfChanged (const std::string& path, const std::string& text)
{
    {
        std::ifstream in (path, std::ios::binary);

        if (in && std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>()) == text)
            return;
    }

    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << text;

    if (! out)
        fail ("cannot write " + path);
}

const char* const generatedNote = "// Generated at build time from the art folders by ArtTableGenerator; do not edit.\n";

std::string headerText (const std::string& ns, const std::vector<Resource>& resources)
{
    std::ostringstream out;
    out << "#pragma once\n\n" << generatedNote
        << "// The embedded resources: one read-only byte block per file, followed by one\n"
           "// zero byte that is not counted in its size.\n\n"
        << "namespace " << ns << "\n{\n";

    for (const auto& r : resources)
        out << "    extern const char* const " << r.identifier << ";\n"
            << "    constexpr int " << r.identifier << "Size = " << r.bytes.size() << ";\n\n";

    out << "    // Number of entries in namedResourceList and originalFilenames.\n"
        << "    constexpr int namedResourceListSize = " << resources.size() << ";\n\n"
        << "    // The identifiers in table order, and the file each was made from.\n"
        << "    extern const char* const namedResourceList[namedResourceListSize];\n"
        << "    extern const char* const originalFilenames[namedResourceListSize];\n\n"
        << "    // The bytes of the resource with that identifier, their count in dataSizeInBytes;\n"
        << "    // null and 0 for a null, empty or unknown identifier.\n"
        << "    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);\n\n"
        << "    // The file name an identifier was made from, or null when no identifier equals it.\n"
        << "    const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);\n"
        << "}\n";
    return out.str();
}

// A block does not include the header, so that a changed size elsewhere in the
// table recompiles only the table, not every block.
std::string dataText (const std::string& ns, const Resource& r)
{
    std::ostringstream out;
    out << generatedNote << "// " << r.fileName << "\n\n"
        << "namespace " << ns << "\n{\n"
        << "static const char " << r.identifier << "Bytes[" << r.bytes.size() + 1 << "] =\n";
    writeLiteral (out, r.bytes);
    out << ";\n\n"
        << "extern const char* const " << r.identifier << ";\n"
        << "const char* const " << r.identifier << " = " << r.identifier << "Bytes;\n"
        << "}\n";
    return out.str();
}

std::string tableText (const std::string& ns, const std::string& header, const std::vector<Resource>& resources)
{
    std::ostringstream out;
    out << generatedNote << "\n"
        << "#include \"" << header << "\"\n\n"
        << "#include <cstdint>\n#include <cstring>\n\n"
        << "namespace " << ns << "\n{\n"
        << "const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)\n{\n"
        << "    dataSizeInBytes = 0;\n\n"
        << "    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)\n"
        << "        return nullptr;\n\n"
        << "    std::uint32_t hash = 0;\n\n"
        << "    for (auto c = resourceNameUTF8; *c != 0; ++c)\n"
        << "        hash = hash * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*c)));\n\n"
        << "    switch (hash)\n    {\n";

    for (const auto& r : resources)
    {
        char hex[16];
        std::snprintf (hex, sizeof (hex), "0x%08xu", static_cast<unsigned int> (r.hash));
        out << "        case " << hex << ": dataSizeInBytes = " << r.identifier << "Size; return " << r.identifier << ";\n";
    }

    out << "        default: break;\n    }\n\n"
        << "    return nullptr;\n}\n\n"
        << "const char* const namedResourceList[namedResourceListSize] =\n{\n";

    for (const auto& r : resources)
        out << "    \"" << r.identifier << "\",\n";

    out << "};\n\nconst char* const originalFilenames[namedResourceListSize] =\n{\n";

    for (const auto& r : resources)
        out << "    \"" << r.fileName << "\",\n";

    out << "};\n\n"
        << "const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)\n{\n"
        << "    if (resourceNameUTF8 == nullptr)\n"
        << "        return nullptr;\n\n"
        << "    for (int i = 0; i < namedResourceListSize; ++i)\n"
        << "        if (std::strcmp (namedResourceList[i], resourceNameUTF8) == 0)\n"
        << "            return originalFilenames[i];\n\n"
        << "    return nullptr;\n}\n"
        << "}\n";
    return out.str();
}
}

int main (int argc, char** argv)
{
    if (argc < 5)
        fail ("usage: ArtTableGenerator <namespace> <header name> <output folder> <file>...");

    const std::string ns = argv[1];
    const std::string header = argv[2];
    const std::string folder = argv[3];

    std::vector<Resource> resources;
    std::set<std::string> identifiers;
    std::set<std::uint32_t> hashes;

    for (int i = 4; i < argc; ++i)
    {
        Resource r;
        r.fileName = fileNameOf (argv[i]);
        r.identifier = identifierFor (r.fileName);
        r.hash = hashOf (r.identifier);
        r.bytes = readFile (argv[i]);

        if (r.bytes.size() > 0x7ffffffe)
            fail ("\"" + r.fileName + "\" is too large for the table");

        // The lookup compares hashes only, so they must be unique as well.
        if (! identifiers.insert (r.identifier).second)
            fail ("two files give the identifier " + r.identifier);

        if (! hashes.insert (r.hash).second)
            fail ("the identifier " + r.identifier + " hashes like an earlier one; rename \"" + r.fileName + "\"");

        resources.push_back (std::move (r));
    }

    writeIfChanged (folder + "/" + header, headerText (ns, resources));
    writeIfChanged (folder + "/" + ns + "Table.cpp", tableText (ns, header, resources));

    for (std::size_t i = 0; i < resources.size(); ++i)
        writeIfChanged (folder + "/" + ns + "Data" + std::to_string (i) + ".cpp", dataText (ns, resources[i]));

    return 0;
}
