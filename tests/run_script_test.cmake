# Runs one automation script headless in a fresh data directory and checks the exit code.
# The script states the code it expects in a line "# expect-exit: N" (default 0).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} expect_line REGEX "^# expect-exit: [0-9]+")
set(expected 0)
if(expect_line)
  string(REGEX REPLACE "^# expect-exit: ([0-9]+).*" "\\1" expected "${expect_line}")
endif()
execute_process(
  # Port 0 is one where nothing can listen: the test never meets a server it did not start.
  COMMAND ${GAME} --headless --data-dir ${WORK}/data --seed 1 --server http://127.0.0.1:0/
          --set ipCountryUrl=http://127.0.0.1:0/ipcountry --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 240)
if(NOT code STREQUAL expected)
  message(FATAL_ERROR "script ${SCRIPT} exited with ${code}, expected ${expected}\nstdout:\n${out}\nstderr:\n${err}")
endif()
