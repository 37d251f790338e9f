# Packages: on Windows a zip and an MSI of both programs, the page and a
# short text on using them; on Linux a Debian package of the programs and
# the page, its dependencies found from what they link. tools/packages makes
# them all, in a way that the same commit gives the same bytes.
set(TEXTCIPHER_PAGE "" CACHE FILEPATH "The page to put into the packages (none when empty or not built)")
set(TEXTCIPHER_MAINTAINER "the textcipher authors <textcipher@localhost>" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME textcipher)
set(CPACK_PACKAGE_VENDOR "the textcipher authors")
set(CPACK_PACKAGE_CONTACT "${TEXTCIPHER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Modes and times of what goes in, whatever the umask and the clock.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/pre-package.cmake)

if(TEXTCIPHER_PAGE AND NOT EXISTS ${TEXTCIPHER_PAGE})
    message(STATUS "No page at ${TEXTCIPHER_PAGE}: the packages go without it")
    set(TEXTCIPHER_PAGE_FOUND OFF)
elseif(TEXTCIPHER_PAGE)
    set(TEXTCIPHER_PAGE_FOUND ON)
else()
    set(TEXTCIPHER_PAGE_FOUND OFF)
endif()

if(WIN32)
    set(TEXTCIPHER_README_PAGE "")
    if(TEXTCIPHER_PAGE_FOUND)
        set(TEXTCIPHER_README_PAGE [[
textcipher.html     The same window as a web page: open it in any browser.
                    It makes no network request.

]])
    endif()
    # Line ends become CRLF in a second step: the first leaves those of the
    # values it puts in as they are.
    configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${PROJECT_BINARY_DIR}/README-lf.txt @ONLY)
    configure_file(${PROJECT_BINARY_DIR}/README-lf.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    # The notices the statically linked runtime's and the page's licences
    # ask for (packaging/notices.py makes them), as they are: no @ in them
    # is a variable.
    set(notices ${PROJECT_SOURCE_DIR}/packaging/THIRD-PARTY-NOTICES.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notices})
    file(READ ${notices} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
        ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION .)
    if(TEXTCIPHER_PAGE_FOUND)
        install(FILES ${TEXTCIPHER_PAGE} DESTINATION .)
    endif()
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME textcipher-${PROJECT_VERSION}-windows-x64)

    # The MSI, from the same stripped files as the zip. Its ProductCode is
    # made from the UpgradeCode and the version, so that one version is one
    # product and a build of it is the same package.
    set(TEXTCIPHER_UPGRADE_CODE 2B3C0A3E-6E3B-4D1B-9A47-2E0F7E6F4C11)
    string(UUID TEXTCIPHER_PRODUCT_CODE NAMESPACE ${TEXTCIPHER_UPGRADE_CODE} NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
    set(msi ${PROJECT_BINARY_DIR}/textcipher-${PROJECT_VERSION}-windows-x64.msi)
    set(staging ${PROJECT_BINARY_DIR}/msi-staging)
    if(TEXTCIPHER_PAGE_FOUND)
        set(page yes)
    else()
        set(page no)
    endif()
    find_program(TEXTCIPHER_WIXL wixl)
    add_custom_target(msi
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
        COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${staging} --strip
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${staging} -P ${PROJECT_SOURCE_DIR}/packaging/pre-package.cmake
        COMMAND ${TEXTCIPHER_WIXL} -a x64 -o ${msi}
            -D Version=${PROJECT_VERSION} -D ProductCode=${TEXTCIPHER_PRODUCT_CODE}
            -D UpgradeCode=${TEXTCIPHER_UPGRADE_CODE} -D SourceDir=msi-staging -D Page=${page}
            -D Icon=app/win32/MAINICON.ico
            ${PROJECT_SOURCE_DIR}/packaging/textcipher.wxs
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/packaging/msi-user-path.py ${msi} Programs INSTALLDIR
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/packaging/msi-ui.py ${msi}
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/packaging/msi-summary.py ${msi} ${TEXTCIPHER_UPGRADE_CODE}
        COMMAND ${PROJECT_SOURCE_DIR}/tools/sign-windows ${msi}
        DEPENDS textcipher textcipher-cli
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        COMMENT "Making textcipher-${PROJECT_VERSION}-windows-x64.msi"
        VERBATIM)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # CPack would take the build machine's architecture; a cross build's
    # package is for the processor it was built for (dpkg-shlibdeps then
    # finds its libraries among the multiarch ones of that architecture).
    if(TEXTCIPHER_ARM64)
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    endif()
    # The extended description, below the summary.
    file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
    string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
    # The window's X11 platform plugin is loaded, not linked.
    if(TEXTCIPHER_BUILD_WINDOW)
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    endif()
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/textcipher)
    # The changelog is signed by the package's maintainer.
    configure_file(packaging/debian/changelog ${PROJECT_BINARY_DIR}/changelog @ONLY)
    # The page's paragraphs (packaging/notices.py makes them) only where the
    # package holds the page.
    set(copyright ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
    set(copyrightPage ${PROJECT_SOURCE_DIR}/packaging/debian/copyright-page)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright} ${copyrightPage})
    file(READ ${copyright} text)
    if(TEXTCIPHER_PAGE_FOUND)
        file(READ ${copyrightPage} page)
        string(APPEND text "\n${page}")
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/copyright "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog DESTINATION ${doc})
    if(TEXTCIPHER_PAGE_FOUND)
        install(FILES ${TEXTCIPHER_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/textcipher)
    endif()
endif()

include(CPack)
