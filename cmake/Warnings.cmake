# One set of warnings for every target of the project.
add_library(velkor_warnings INTERFACE)
target_compile_options(velkor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  $<$<BOOL:${VELKOR_WERROR}>:-Werror>)

# Sanitizer builds come from presets that set VELKOR_SANITIZE.
set(VELKOR_SANITIZE "" CACHE STRING "address;undefined or thread")
if(VELKOR_SANITIZE)
  string(REPLACE ";" "," _san "${VELKOR_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${_san})
endif()
