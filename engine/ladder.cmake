# The engine's modules form a ladder: a file includes its own module and the modules
# below it, never one above, so no two modules ever need each other. From the ground up.
# Services that need only the platform (sound, languages) stand low: nodes and actions
# may use them, and they never learn of nodes.
# The window (SDL's window, input and sound device) stands at the top: it is a library of
# its own that only a windowed host loads, and nothing of the engine may need it.
set(LADDER base platform audio i18n renderer view events scene actions director window)
# lace/lace.h stands above them all (the game's one header) and no module includes it.
#
# usage: cmake -DROOT=<dir holding lace/> -P ladder.cmake
# Fails, naming each file and include, on an include that goes up the ladder, on a module
# that is not on it, on an engine header reached other than as "lace/<module>/<file>", and
# on a module that includes lace/lace.h.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<dir holding lace/> -P ladder.cmake")
endif()
file(GLOB modules RELATIVE ${ROOT}/lace LIST_DIRECTORIES true ${ROOT}/lace/*)
set(faults)
foreach(module ${modules})
  if(IS_DIRECTORY ${ROOT}/lace/${module})
    list(FIND LADDER ${module} rung)
    if(rung EQUAL -1)
      list(APPEND faults "module ${module} is not on the ladder (engine/ladder.cmake)")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE ${ROOT}/lace ${ROOT}/lace/*.h ${ROOT}/lace/*.cpp)
foreach(source ${sources})
  if(source STREQUAL "lace.h")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" module ${source})
  list(FIND LADDER ${module} rung)
  if(rung EQUAL -1)
    continue()
  endif()
  file(STRINGS ${ROOT}/lace/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" target "${line}")
    if(target STREQUAL "lace/lace.h")
      list(APPEND faults "${source} includes lace/lace.h, which stands above every module")
    elseif(target MATCHES "^lace/([^/]+)/")
      set(other ${CMAKE_MATCH_1})
      list(FIND LADDER ${other} otherRung)
      if(otherRung GREATER rung)
        list(APPEND faults "${source} includes ${target}: ${other} is above ${module}")
      endif()
    elseif(line MATCHES "\"" AND NOT target MATCHES "^lace/")
      list(APPEND faults "${source} includes \"${target}\": the engine names its own headers \
lace/<module>/<file>, and others in <>")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  list(JOIN LADDER " < " rungs)
  message(FATAL_ERROR "the engine's ladder is broken (${rungs}):\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "ladder holds: ${count} files")
