# Shared compile flags for every target of the project.
add_library(hopisle_flags INTERFACE)
target_compile_options(hopisle_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports overlaps that cannot happen in inlined std::string concatenation at -O3.
  target_compile_options(hopisle_flags INTERFACE -Wno-restrict)
endif()
if(HOPISLE_WERROR)
  target_compile_options(hopisle_flags INTERFACE -Werror)
endif()
if(HOPISLE_SANITIZE)
  target_compile_options(hopisle_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hopisle_flags INTERFACE -fsanitize=address,undefined)
endif()
