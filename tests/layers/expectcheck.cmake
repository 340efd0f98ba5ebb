# Runs cmake/checklayers.cmake on the tree TREE: with no EXPECTED it must pass; otherwise it must
# fail and its message hold each of the texts of EXPECTED.
#   cmake -DCHECK=<checklayers.cmake> -DTREE=<folder> [-DEXPECTED=text;text...] -P expectcheck.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT EXPECTED)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The check failed on ${TREE}, which keeps to the layer order")
    endif()
    return()
endif()
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed ${TREE}, which breaks the layer order")
endif()
# The message wraps its lines; the texts are looked for in it joined up again.
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
foreach(text IN LISTS EXPECTED)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The check's message lacks: ${text}")
    endif()
endforeach()
