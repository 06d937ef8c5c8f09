# The Debian package for desktops (cpack -G DEB in a build folder, or the `package` target): the program in
# /usr/games, the content under /usr/share/games/brittle (where the program looks, beside ../share/games from
# its own folder, when no content/ sits next to it), a menu entry and an icon rasterized from the game's art.
# Dependencies are read from the program's linked libraries by dpkg-shlibdeps (package dpkg-dev).
include(GNUInstallDirs)

install(TARGETS brittle RUNTIME DESTINATION games)
install(DIRECTORY ${BRITTLE_CONTENT_OUT}/ DESTINATION share/games/brittle)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brittle.desktop DESTINATION share/applications)

# The icon: the game's white hammer on its round orange button, both from content/art, nested in one picture
# (written at configure time) and rasterized at the sizes desktops look for.
file(READ ${PROJECT_SOURCE_DIR}/content/art/button_round.svg BRITTLE_ICON_BUTTON)
file(READ ${PROJECT_SOURCE_DIR}/content/art/icon_hammer.svg BRITTLE_ICON_HAMMER)
string(REPLACE "<svg " "<svg x=\"24\" y=\"20\" " BRITTLE_ICON_HAMMER "${BRITTLE_ICON_HAMMER}")
set(BRITTLE_ICON_SVG ${CMAKE_BINARY_DIR}/icons/brittle.svg)
file(WRITE ${BRITTLE_ICON_SVG}.in
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"176\" height=\"176\" viewBox=\"0 0 176 176\">\n"
  "${BRITTLE_ICON_BUTTON}${BRITTLE_ICON_HAMMER}</svg>\n")
configure_file(${BRITTLE_ICON_SVG}.in ${BRITTLE_ICON_SVG} COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/content/art/button_round.svg ${PROJECT_SOURCE_DIR}/content/art/icon_hammer.svg)
set(BRITTLE_ICON_OUTPUTS)
foreach(size 48 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/brittle.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${icon} ${BRITTLE_ICON_SVG}
    DEPENDS ${BRITTLE_ICON_SVG}
    COMMENT "Rasterizing the ${size}px icon" VERBATIM)
  list(APPEND BRITTLE_ICON_OUTPUTS ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(brittle_icons ALL DEPENDS ${BRITTLE_ICON_OUTPUTS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brittle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brittle developers")
set(CPACK_PACKAGE_CONTACT "Brittle developers <brittle@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game: tap the object, break it, find the treasure")
set(CPACK_PACKAGE_DESCRIPTION "Each level shows one breakable object made of loose pieces with a treasure or a
gem inside; tap it and a hammer knocks off the pieces. Five kinds of level decide how you win.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL driver is loaded at run time through libepoxy, so no linked library names it; SDL_mixer is loaded when
# the audio device opens (platform/audio/SdlMixerLibrary.cpp), so it is named here beside what shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6.0)")
# The analytics batches go over TLS, checked against the system's certificates.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, ca-certificates")
set(CPACK_STRIP_FILES ON)
include(CPack)
