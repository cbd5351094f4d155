# Starts the game headless on a copy of the packed resources whose level catalogue is damaged: the
# run must end by itself with a non-zero exit code, naming the resource, and show the error screen.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(WRITE ${WORK}/assets/Levels/levels.json "{\"eps\": [")
file(WRITE ${WORK}/shot.qs "frames 10\nexpect-node StartupError/Message\nscreenshot ${WORK}/error.png\n")
foreach(mode frames script)
  if(mode STREQUAL frames)
    set(run --frames 100000)
  else()
    set(run --script ${WORK}/shot.qs)
  endif()
  execute_process(
    COMMAND ${GAME} --headless --assets ${WORK}/assets --data-dir ${WORK}/data ${run}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  if(code EQUAL 0 OR NOT code MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${mode}: a start on a damaged catalogue exited with '${code}', expected an error code\n${err}")
  endif()
  if(NOT err MATCHES "Levels/levels")
    message(FATAL_ERROR "${mode}: the damaged resource is not named\n${err}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/error.png)
  message(FATAL_ERROR "the error screen was not drawn")
endif()
