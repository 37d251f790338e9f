# Read by ctest as it starts (TEST_INCLUDE_FILES): a test for each check the
# probe lists, the probe under memcheck. Given probe, valgrind and options.
if(NOT EXISTS "${probe}")
    # A test of a program that is not there fails, and says so.
    add_test(ConstantTime.NotBuilt "${probe}")
    return()
endif()
execute_process(COMMAND "${probe}" --list OUTPUT_VARIABLE checks RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    add_test(ConstantTime.List "${probe}" --list)
    return()
endif()
string(REGEX REPLACE "\n$" "" checks "${checks}")
string(REPLACE "\n" ";" checks "${checks}")
foreach(check IN LISTS checks)
    add_test("${check}" "${valgrind}" ${options} "${probe}" "${check}")
    set_tests_properties("${check}" PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
