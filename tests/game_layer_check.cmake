# The game sees the engine through lace/lace.h and its host through the bridge interfaces:
# no game source names a concrete view or includes a host's code. Run with -DROOT=<source>.
file(GLOB_RECURSE sources ${ROOT}/Classes/*.h ${ROOT}/Classes/*.cpp)
set(found "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "GLViewSDL|GLViewHeadless|GLViewWeb|#include \"(desktop|android|web|runner)/")
  foreach(l ${lines})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    string(APPEND found "  ${rel}: ${l}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the game reaches past its bridges:\n${found}")
endif()
