# Writes a C++ source holding every certificate of ROOTS_DIR (*.crt, PEM) as one text, sorted by file name, so the
# program carries its own roots and never reads the system's trust store.
# Usage: cmake -DROOTS_DIR=... -DOUTPUT=... -P embed_root_certificates.cmake
file(GLOB roots "${ROOTS_DIR}/*.crt")
list(SORT roots)
list(LENGTH roots count)
if(count EQUAL 0)
  message(FATAL_ERROR "no root certificates in ${ROOTS_DIR}")
endif()
set(pem "")
foreach(root IN LISTS roots)
  file(READ "${root}" text)
  string(APPEND pem "${text}")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${ROOTS_DIR} (${count} certificates); do not edit.\n"
  "#include \"base/http/root_certificates.hpp\"\n\n"
  "namespace quillforge::http {\n\n"
  "std::string_view builtin_root_certificates()\n{\n"
  "    static constexpr char pem[] = R\"pem(${pem})pem\";\n"
  "    return { pem, sizeof pem - 1 };\n}\n\n}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
