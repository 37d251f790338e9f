# Packages: on Windows a zip of both programs and a short text on using
# them; on Linux a Debian package of the programs, its dependencies found
# from what they link.
set(CPACK_PACKAGE_NAME textcipher)
set(CPACK_PACKAGE_VENDOR "textcipher")
set(CPACK_PACKAGE_CONTACT "textcipher developers <textcipher@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(WIN32)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME textcipher-${PROJECT_VERSION}-windows-x64)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The window's X11 platform plugin is loaded, not linked.
    if(TEXTCIPHER_BUILD_WINDOW)
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    endif()
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

include(CPack)
