# Packs a folder of web files into C source with glib-compile-resources, every file under
# PREFIX at its path. Called at build time by the program's build:
#   cmake -DDOCUMENT_DIR=... -DPREFIX=... -DOUTPUT=....c -DCOMPILER=glib-compile-resources -P pack_document.cmake
if(NOT IS_DIRECTORY "${DOCUMENT_DIR}" OR NOT EXISTS "${DOCUMENT_DIR}/index.html")
  message(FATAL_ERROR "the web document in ${DOCUMENT_DIR} has no index.html (was the web build run?)")
endif()
file(GLOB_RECURSE files RELATIVE "${DOCUMENT_DIR}" "${DOCUMENT_DIR}/*")
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"${PREFIX}\">\n")
foreach(file IN LISTS files)
  string(REPLACE "&" "&amp;" escaped "${file}")
  string(REPLACE "<" "&lt;" escaped "${escaped}")
  string(REPLACE ">" "&gt;" escaped "${escaped}")
  string(APPEND xml "    <file>${escaped}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE "${OUTPUT}.xml" "${xml}")
execute_process(
  COMMAND "${COMPILER}" --generate-source --c-name=vesperline_document "--sourcedir=${DOCUMENT_DIR}"
          "--target=${OUTPUT}" "${OUTPUT}.xml"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "glib-compile-resources failed on ${DOCUMENT_DIR}")
endif()
