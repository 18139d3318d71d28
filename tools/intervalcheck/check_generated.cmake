# ctest -P script: generates a record with rhythm episodes, calculates it
# with kx7-analyze and checks the intervals over all beats against the
# tolerances for measured intervals (P-Q and QRS mean within 10 ms and SD at
# most 10 ms, Q-T mean within 25 ms and SD at most 30 ms, P found on 95 % of
# the beats that have one) and that every rate and S-T mark type reports
# its episodes.
#   -DECGSYNTH=... -DANALYZE=... -DINTERVALCHECK=... -DMARKCHECK=... -DWORK=<folder> -DSEED=N -DMINUTES=N
file(MAKE_DIRECTORY ${WORK})
set(rec ${WORK}/acc${SEED})
execute_process(COMMAND ${ECGSYNTH} --minutes ${MINUTES} --seed ${SEED} --rhythm ${rec}.kx7
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ecgsynth failed: ${rc}")
endif()
execute_process(COMMAND ${ANALYZE} ${rec}.kx7 --beats ${rec}.beats --intervals --marks ${rec}.marks
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kx7-analyze failed: ${rc}")
endif()
execute_process(COMMAND ${INTERVALCHECK} ${rec}.truth ${rec}.beats RESULT_VARIABLE rc OUTPUT_VARIABLE intervals)
message("${intervals}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "intervalcheck failed: ${rc}")
endif()
# measure, mean limit, SD limit (ms), found floor (%)
foreach(goal "PQ;10;10;95" "QRS;10;10;99" "QT;25;30;90" "P;1000;1000;95")
  list(GET goal 0 name)
  list(GET goal 1 meanLimit)
  list(GET goal 2 sdLimit)
  list(GET goal 3 foundFloor)
  if(NOT intervals MATCHES "${name} all mean=(-?[0-9.]+) sd=([0-9.]+) n=[0-9]+ found=([0-9.]+)%")
    message(FATAL_ERROR "no line for ${name}")
  endif()
  set(mean ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^-" "" absMean "${mean}")
  if(absMean GREATER meanLimit OR CMAKE_MATCH_2 GREATER sdLimit OR CMAKE_MATCH_3 LESS foundFloor)
    message(FATAL_ERROR "${name}: mean=${mean} sd=${CMAKE_MATCH_2} found=${CMAKE_MATCH_3}% misses its goal")
  endif()
endforeach()
execute_process(COMMAND ${MARKCHECK} ${rec}.truth ${rec}.marks RESULT_VARIABLE rc OUTPUT_VARIABLE marks)
message("${marks}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "markcheck failed: ${rc}")
endif()
# Rate episodes are all found; each S-T lead reports at least one episode.
foreach(type 10 11 13 36 37 38)
  if(NOT marks MATCHES "(^|\n)${type} found=([0-9]+)/([0-9]+) extra=([0-9]+)")
    message(FATAL_ERROR "no line for mark type ${type}")
  endif()
  if(CMAKE_MATCH_2 EQUAL 0 OR (type LESS 36 AND NOT CMAKE_MATCH_2 EQUAL CMAKE_MATCH_3))
    message(FATAL_ERROR "mark type ${type}: found ${CMAKE_MATCH_2} of ${CMAKE_MATCH_3}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
