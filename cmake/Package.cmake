# The Debian package for desktops (cpack -G DEB in a build folder, or the `package` target): the program in
# /usr/games, the content under /usr/share/games/brittle (where the program looks, beside ../share/games from
# its own folder, when no content/ sits next to it), a menu entry and an icon rasterized from the game's art.
# Dependencies are read from the program's linked libraries by dpkg-shlibdeps (package dpkg-dev).
include(GNUInstallDirs)

install(TARGETS brittle RUNTIME DESTINATION games)
# The fonts are Debian's own (fonts-noto-core): the fonts folder links to them rather than holding copies.
install(DIRECTORY ${BRITTLE_CONTENT_OUT}/ DESTINATION share/games/brittle PATTERN "*.ttf" EXCLUDE)
set(BRITTLE_FONT_LINKS ${CMAKE_BINARY_DIR}/package/fonts)
file(MAKE_DIRECTORY ${BRITTLE_FONT_LINKS})
foreach(font ${BRITTLE_FONTS})
  # Relative, as Debian links inside /usr: from /usr/share/games/brittle/fonts.
  file(CREATE_LINK ../../../fonts/truetype/noto/${font} ${BRITTLE_FONT_LINKS}/${font} SYMBOLIC)
endforeach()
install(DIRECTORY ${BRITTLE_FONT_LINKS}/ DESTINATION share/games/brittle/fonts)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brittle.desktop DESTINATION share/applications)

# Who answers for the package: a setting (the Maintainer field, the changelog's and the copyright's
# contact), by default Debian's DEBFULLNAME and DEBEMAIL, else the git identity of the source tree, else the
# author of its last commit. With none of them, cpack stops and asks for BRITTLE_MAINTAINER.
if(NOT BRITTLE_MAINTAINER)
  set(maintainer "")
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} config user.name OUTPUT_VARIABLE name
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} config user.email OUTPUT_VARIABLE email
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(name AND email)
      set(maintainer "${name} <${email}>")
    else()
      execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%an\ <%ae> OUTPUT_VARIABLE maintainer
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(maintainer)
    set(BRITTLE_MAINTAINER "${maintainer}" CACHE STRING "the Debian package's maintainer, \"Name <mail>\"")
  else()
    message(STATUS "The Debian package has no maintainer yet: set BRITTLE_MAINTAINER (\"Name <mail>\")")
  endif()
endif()

# What Debian asks of every package: the copyright file (machine-readable), the changelog and the manual
# page, compressed as Debian compresses them (gzip -9n: no name, no time, the same bytes every build).
find_program(GZIP gzip REQUIRED)
set(doc ${CMAKE_BINARY_DIR}/package/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${doc}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/brittle.6 ${doc}/brittle.6 @ONLY)
add_custom_command(OUTPUT ${doc}/changelog.gz ${doc}/brittle.6.gz
  COMMAND ${GZIP} -9nkf ${doc}/changelog ${doc}/brittle.6
  DEPENDS ${doc}/changelog ${doc}/brittle.6 VERBATIM)
add_custom_target(brittle_package_docs ALL DEPENDS ${doc}/changelog.gz ${doc}/brittle.6.gz)
install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION share/doc/brittle)
install(FILES ${doc}/brittle.6.gz DESTINATION share/man/man6)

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
set(CPACK_PACKAGE_CONTACT "${BRITTLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game: tap the object, break it, find the treasure")
# Lines within 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Each level shows one breakable object made of loose pieces with a treasure
or a gem inside; tap it and a hammer knocks off the pieces. Five kinds of
level decide how you win.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL driver is loaded at run time through libepoxy, so no linked library names it; SDL_mixer is loaded when
# the audio device opens (platform/audio/src/SdlMixerLibrary.cpp) and libcurl by the first analytics batch
# (platform/services/src/CurlPost.cpp), so they are named here beside what shlibdeps finds.
# The fonts are fonts-noto-core's, of the upstream release the glyph runs were made from (they name glyphs by
# number).
execute_process(COMMAND dpkg-query -W -f=\${Version} fonts-noto-core OUTPUT_VARIABLE noto RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "fonts-noto-core is not installed (scripts/setup.sh installs it)")
endif()
string(REGEX REPLACE "-[^-]*$" "" noto "${noto}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-mixer-2.0-0 (>= 2.6.0), libcurl4 (>= 7.85.0), fonts-noto-core (>= ${noto}), fonts-noto-core (<< ${noto}.1)")
# The analytics batches go over TLS, checked against the system's certificates.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, ca-certificates")
set(CPACK_STRIP_FILES ON)
include(CPack)
