# Run on what a package is made of, once it is staged (by CPack, or with
# -DFOLDER=... for the MSI): the Windows programs signed where
# tools/sign-windows is given a certificate (after they are stripped, which
# would break a signature), modes as Debian expects them whatever the umask, the man pages and the Debian changelog compressed as Debian keeps
# them (gzip -n: no name, no time), and every time SOURCE_DATE_EPOCH, so
# that the same sources give the same package.
if(NOT FOLDER)
    set(FOLDER ${CPACK_TEMPORARY_DIRECTORY})
endif()
if(NOT IS_DIRECTORY "${FOLDER}")
    message(FATAL_ERROR "pre-package.cmake: no staged folder '${FOLDER}'")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
    file(GLOB_RECURSE compress "${FOLDER}/*/share/man/man*/*.[1-9]" "${FOLDER}/*/share/doc/*/changelog")
    foreach(file IN LISTS compress)
        execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

file(GLOB_RECURSE programs "${FOLDER}/*.exe")
if(programs)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/sign-windows ${programs} COMMAND_ERROR_IS_FATAL ANY)
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES true "${FOLDER}/*")
foreach(file IN LISTS files)
    if(IS_DIRECTORY "${file}" OR IS_SYMLINK "${file}")
        if(IS_DIRECTORY "${file}")
            file(CHMOD "${file}" DIRECTORY_PERMISSIONS
                OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
        continue()
    endif()
    execute_process(COMMAND test -x "${file}" RESULT_VARIABLE notExecutable)
    if(notExecutable)
        file(CHMOD "${file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    else()
        file(CHMOD "${file}" FILE_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()

# The commit's time, where tools/packages has not given it.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND find "${FOLDER}" -exec touch -h -d "@${epoch}" {} + COMMAND_ERROR_IS_FATAL ANY)
