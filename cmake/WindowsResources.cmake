# Gives a Windows program its version resource: the project's version, the
# program's name and a description of it.
function(textcipher_add_version_resource target description)
    set(TEXTCIPHER_RC_NAME ${target})
    set(TEXTCIPHER_RC_DESCRIPTION ${description})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
