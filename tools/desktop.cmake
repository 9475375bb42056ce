# Installing the tutorial on a desktop: the program, its lesson text, a
# launcher that starts it beside the lesson text, a menu entry and an icon
# made from the tutorial's own clock; and a Debian package of all that.
include(GNUInstallDirs)
# Packaging takes what the build made; it does not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CT_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/clock-tutorial)
set(CT_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/clock-tutorial)

# The launcher finds the program and the lesson text relative to itself, so
# the installed tree may be moved (a DESTDIR, a scratch root).
file(RELATIVE_PATH CT_REL_SHARE /${CMAKE_INSTALL_BINDIR} /${CT_SHARE_DIR})
file(RELATIVE_PATH CT_REL_PROGRAM /${CMAKE_INSTALL_BINDIR} /${CT_PROGRAM_DIR}/clock-tutorial)
configure_file(${CMAKE_SOURCE_DIR}/desktop/clock-tutorial.in ${CMAKE_BINARY_DIR}/desktop/clock-tutorial @ONLY)

# The icon: a shot of the greeting page's clock through the replay host,
# cropped to the clock's square and scaled to each size.
add_executable(ct-make-icon tools/make_icon.cpp)
target_include_directories(ct-make-icon PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ct-make-icon PRIVATE PNG::PNG ct_warnings)
set_target_properties(ct-make-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(CT_ICON_SIZES 48 128 192 256 512)
set(CT_ICON_DIR ${CMAKE_BINARY_DIR}/desktop/icons)
set(CT_ICON_FILES)
set(CT_ICON_COMMANDS)
foreach(size ${CT_ICON_SIZES})
  list(APPEND CT_ICON_FILES ${CT_ICON_DIR}/${size}/clock-tutorial.png)
  list(APPEND CT_ICON_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CT_ICON_DIR}/${size}
    COMMAND ct-make-icon ${CT_ICON_DIR}/icon.bin 0 56 80 124 ${size} ${CT_ICON_DIR}/${size}/clock-tutorial.png)
endforeach()
# The web edition's home-screen icon for launchers that cut their own shape.
list(APPEND CT_ICON_FILES ${CT_ICON_DIR}/maskable/clock-tutorial.png)
list(APPEND CT_ICON_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CT_ICON_DIR}/maskable
  COMMAND ct-make-icon ${CT_ICON_DIR}/icon.bin 0 56 80 124 512 ${CT_ICON_DIR}/maskable/clock-tutorial.png maskable)
add_custom_command(
  OUTPUT ${CT_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CT_ICON_DIR}
  COMMAND clock-tutorial-replay --dir ${CMAKE_BINARY_DIR} --script ${CMAKE_SOURCE_DIR}/desktop/icon.script
          --shots ${CT_ICON_DIR} --seed 1 || test -f ${CT_ICON_DIR}/icon.bin
  ${CT_ICON_COMMANDS}
  DEPENDS clock-tutorial-replay ct-make-icon ${CMAKE_BINARY_DIR}/tikoda.txt ${CMAKE_SOURCE_DIR}/desktop/icon.script
  COMMENT "Making the icon from the tutorial's clock")
add_custom_target(desktop-icon ALL DEPENDS ${CT_ICON_FILES})
# tikoda.txt is written by the lesson-text target alone, never by two tools at once.
add_dependencies(desktop-icon lesson-text)

install(TARGETS clock-tutorial RUNTIME DESTINATION ${CT_PROGRAM_DIR})
install(FILES ${CMAKE_BINARY_DIR}/tikoda.txt DESTINATION ${CT_SHARE_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/desktop/clock-tutorial DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/clock-tutorial.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${CT_ICON_SIZES})
  install(FILES ${CT_ICON_DIR}/${size}/clock-tutorial.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package's own papers: its copyright, its changelog and the
# manual page (both compressed as Debian keeps them: gzip -9n, no name or time).
set(CT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/clock-tutorial)
set(CT_PAPERS_DIR ${CMAKE_BINARY_DIR}/desktop/papers)
add_custom_command(
  OUTPUT ${CT_PAPERS_DIR}/changelog.gz ${CT_PAPERS_DIR}/clock-tutorial.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CT_PAPERS_DIR}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/changelog > ${CT_PAPERS_DIR}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/clock-tutorial.1 > ${CT_PAPERS_DIR}/clock-tutorial.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/changelog ${CMAKE_SOURCE_DIR}/desktop/clock-tutorial.1
  COMMENT "Compressing the changelog and the manual page")
add_custom_target(desktop-papers ALL DEPENDS ${CT_PAPERS_DIR}/changelog.gz ${CT_PAPERS_DIR}/clock-tutorial.1.gz)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/copyright ${CT_PAPERS_DIR}/changelog.gz DESTINATION ${CT_DOC_DIR})
install(FILES ${CT_PAPERS_DIR}/clock-tutorial.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clock-tutorial)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Clock tutorial developers <clock-tutorial@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hebrew tutorial that teaches children to read the time")
set(CPACK_PACKAGE_DESCRIPTION "An interactive tutorial, in Hebrew, for children of six to eight: the hands
 of an analog clock, whole, half and quarter hours, minutes and seconds,
 digital and 24-hour times, and dates, over 23 lesson pages.")
# The run-time dependencies (the SDL2 library, the C and C++ run-times) come
# from the program's own links, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
