# The Debian package for desktops (cpack -G DEB in a build folder, or the `package` target): the program in
# /usr/games, the content under /usr/share/games/brittle (where the program looks, beside ../share/games from
# its own folder, when no content/ sits next to it), a menu entry and an icon rasterized from the game's art.
# Dependencies are read from the program's linked libraries by dpkg-shlibdeps (package dpkg-dev).
include(GNUInstallDirs)

install(TARGETS brittle RUNTIME DESTINATION games)
install(DIRECTORY ${BRITTLE_CONTENT_OUT}/ DESTINATION share/games/brittle)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brittle.desktop DESTINATION share/applications)

# The icon (cmake/Icon.cmake) at the sizes desktops look for.
include(cmake/Icon.cmake)
set(BRITTLE_ICON_OUTPUTS)
foreach(size 48 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/brittle.png)
  brittle_icon(${icon} ${size})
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
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
