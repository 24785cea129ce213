# Configures a play-only build as scripts/play.sh does, with GoogleTest and Google Benchmark
# made unfindable, and checks that nothing of the tests, benchmarks or Java bridge is in it.
# usage: cmake -DSOURCE=dir -DWORK=dir -P play_configure.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DORVANTA_PLAY_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the play-only build does not configure:\n${out}\n${err}")
endif()
file(READ ${WORK}/CMakeCache.txt cache)
foreach(found ORVANTA_JAVAC ORVANTA_JNI_INCLUDE GTest_DIR benchmark_DIR)
  if(cache MATCHES "\n${found}:")
    message(FATAL_ERROR "the play-only build looked for ${found}")
  endif()
endforeach()
file(READ ${WORK}/build.ninja ninja)
foreach(target lace_tests game_tests orvanta_cli_tests bench_render bridge_probe)
  if(ninja MATCHES "build ${target}:")
    message(FATAL_ERROR "the play-only build has the target ${target}")
  endif()
endforeach()
if(ninja MATCHES "/android/[A-Za-z_]+[.]cpp")
  message(FATAL_ERROR "the play-only build compiles the Android bridge")
endif()
foreach(target orvanta assets)
  if(NOT ninja MATCHES "build ${target}:")
    message(FATAL_ERROR "the play-only build has no target ${target}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
