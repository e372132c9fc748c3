# Runs one fuzz target for a fixed number of inputs from its seeds. New inputs go to a
# scratch folder that starts empty each time, so a run is repeatable and the seeds stay
# as they are; an input that fails is kept there as crash-*, leak-* or timeout-*.
# Qt seeds its hashes at random in every process; fixed, the same seed gives the same inputs.
set(ENV{QT_HASH_SEED} 0)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAX_LEN} -timeout=30 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a failing input (exit ${status}); see ${WORK}")
endif()
