# Writes OUTPUT, a C++ source defining the function FUNCTION in namespace talbreno::platform
# that returns the bytes of INPUT: data the program carries in itself, so that what it writes
# does not depend on the files of the machine it runs on.
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
file(WRITE ${OUTPUT} "#include <string_view>\n\nnamespace talbreno::platform {\n\n"
     "std::string_view ${FUNCTION}() {\n  static constexpr char kBytes[] = {${bytes}};\n"
     "  return {kBytes, sizeof kBytes};\n}\n\n}  // namespace talbreno::platform\n")
