# Runs one fuzz target for a fixed number of inputs from its seeds. New inputs go to a
# scratch folder that starts empty each time, so a run is repeatable and the seeds stay
# as they are; an input that fails is kept there as crash-*, leak-* or timeout-*.
# Qt's hash seed and the addresses (which the fuzzer's comparison tracing picks up) change
# with every process; fixed, the same seed gives the same inputs here and on CI.
set(ENV{QT_HASH_SEED} 0)
set(launcher)
find_program(SETARCH setarch)
if(SETARCH)
  execute_process(COMMAND ${SETARCH} -R true RESULT_VARIABLE no_aslr OUTPUT_QUIET ERROR_QUIET)
  if(no_aslr EQUAL 0)
    set(launcher ${SETARCH} -R)
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${launcher} ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAX_LEN} -timeout=30 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a failing input (exit ${status}); see ${WORK}")
endif()
