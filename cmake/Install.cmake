# Installing (cmake --install BUILD [--prefix DIR]) and the Debian package
# (cpack in the build folder, or scripts/package): the programs in bin/, the
# two backend modules in lib/stackmatch/, the resources in share/stackmatch/
# (where the game looks for them beside its bin/), and what a desktop shows of
# the game: its menu entry, hicolor icons drawn from its own tile art,
# AppStream metadata and the manual pages made from each program's --help.

set(STACKMATCH_APP_ID org.stackmatch.Stackmatch)
set(PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)

install(TARGETS stackmatch stackmatch-editor stackmatch-tool RUNTIME DESTINATION bin)
install(TARGETS stackmatch-sdl stackmatch-video LIBRARY DESTINATION lib/stackmatch)
install(DIRECTORY resources/ DESTINATION share/stackmatch)
install(FILES packaging/stackmatch.desktop DESTINATION share/applications
        RENAME ${STACKMATCH_APP_ID}.desktop)
configure_file(packaging/stackmatch.metainfo.xml.in
               ${PACKAGE_FILES}/${STACKMATCH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PACKAGE_FILES}/${STACKMATCH_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(generated)
foreach(size 48 64 128 256 512)
  set(icon ${PACKAGE_FILES}/icons/${size}/${STACKMATCH_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_FILES}/icons/${size}
    COMMAND stackmatch-tool icon ${size} ${icon}
    DEPENDS stackmatch-tool VERBATIM)
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  list(APPEND generated ${icon})
endforeach()

find_program(HELP2MAN help2man REQUIRED)
foreach(page "stackmatch|6|tile-stacking puzzle game"
             "stackmatch-editor|6|Stackmatch with its level editor"
             "stackmatch-tool|1|Stackmatch's tools for level designers and tests")
  string(REPLACE "|" ";" page "${page}")
  list(GET page 0 program)
  list(GET page 1 section)
  list(GET page 2 summary)
  set(man ${PACKAGE_FILES}/man/${program}.${section})
  add_custom_command(OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_FILES}/man
    COMMAND ${HELP2MAN} --no-info --section=${section} --name=${summary} --output=${man}
            $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${man}
    DEPENDS ${program} VERBATIM)
  install(FILES ${man}.gz DESTINATION share/man/man${section})
  list(APPEND generated ${man}.gz)
endforeach()
add_custom_target(stackmatch-package-files ALL DEPENDS ${generated})

# The Debian package: stackmatch_VERSION_amd64.deb, its library dependencies
# read off the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stackmatch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Stackmatch developers <stackmatch@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-stacking puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Pick the free tiles off stacked layers into a tray of seven slots; \
three alike clear. With 2888 levels, boosters, skins and a level editor.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the game draws its text and pictograms with, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
include(CPack)
