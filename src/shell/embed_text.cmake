# Writes a text file into a C++ header as one raw string constant, so that a script kept as a file
# of its own is part of the program. Called at build time by the program's build:
#   cmake -DINPUT=file -DOUTPUT=header.hpp -DNAME=CONSTANT_NAME -P embed_text.cmake
file(READ "${INPUT}" content)
set(delimiter "VESPERLINE_TEXT")
string(FIND "${content}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string's end \")${delimiter}\"")
endif()
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Generated at build time from ${source_name}; edit that file instead.
#pragma once

#include <string_view>

namespace vesperline::shell {

inline constexpr std::string_view ${NAME} = R\"${delimiter}(${content})${delimiter}\";

}  // namespace vesperline::shell
")
