# One set of warnings for every target of the project.
add_library(velkor_warnings INTERFACE)
target_compile_options(velkor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  $<$<BOOL:${VELKOR_WERROR}>:-Werror>)

# Sanitizer builds come from presets that set VELKOR_SANITIZE: "address;undefined"
# or "thread". Undefined behaviour stops the program at its first report, so a
# test cannot pass over one.
set(VELKOR_SANITIZE "" CACHE STRING "address;undefined or thread")
if(VELKOR_SANITIZE)
  string(REPLACE ";" "," _san "${VELKOR_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${_san})
  # The instrumentation adds branches the optimizer then reasons about, and
  # GCC's path-dependent null check reports dereferences inside the standard
  # library's stream buffers that no path reaches. The release build keeps it.
  target_compile_options(velkor_warnings INTERFACE -Wno-null-dereference)
endif()
