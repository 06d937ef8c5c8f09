# The game's icon: its white hammer on its round orange button, both from content/art, nested in one picture
# (written at configure time) and rasterized by rsvg-convert. The desktop package and the web app's manifest
# take it at their sizes; the web app's "maskable" one stands on a full square of the page's colour, the
# button inside the middle 80% that a phone's mask may keep.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(READ ${PROJECT_SOURCE_DIR}/content/art/button_round.svg BRITTLE_ICON_BUTTON)
file(READ ${PROJECT_SOURCE_DIR}/content/art/icon_hammer.svg BRITTLE_ICON_HAMMER)
string(REPLACE "<svg " "<svg x=\"24\" y=\"20\" " BRITTLE_ICON_HAMMER "${BRITTLE_ICON_HAMMER}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/content/art/button_round.svg ${PROJECT_SOURCE_DIR}/content/art/icon_hammer.svg)
set(BRITTLE_ICON_SVG ${CMAKE_BINARY_DIR}/icons/brittle.svg)
file(WRITE ${BRITTLE_ICON_SVG}.in
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"176\" height=\"176\" viewBox=\"0 0 176 176\">\n"
  "${BRITTLE_ICON_BUTTON}${BRITTLE_ICON_HAMMER}</svg>\n")
configure_file(${BRITTLE_ICON_SVG}.in ${BRITTLE_ICON_SVG} COPYONLY)
# The button (176 across) in the maskable safe circle (radius 40% of the side): a side of 220.
set(BRITTLE_ICON_MASKABLE_SVG ${CMAKE_BINARY_DIR}/icons/brittle-maskable.svg)
file(WRITE ${BRITTLE_ICON_MASKABLE_SVG}.in
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"220\" height=\"220\" viewBox=\"-22 -22 220 220\">\n"
  "<rect x=\"-22\" y=\"-22\" width=\"220\" height=\"220\" fill=\"#2b1a10\"/>\n"
  "${BRITTLE_ICON_BUTTON}${BRITTLE_ICON_HAMMER}</svg>\n")
configure_file(${BRITTLE_ICON_MASKABLE_SVG}.in ${BRITTLE_ICON_MASKABLE_SVG} COPYONLY)

# brittle_icon(PNG SIZE [MASKABLE]): a rule making the icon PNG at SIZE x SIZE pixels.
function(brittle_icon png size)
  set(svg ${BRITTLE_ICON_SVG})
  if("MASKABLE" IN_LIST ARGN)
    set(svg ${BRITTLE_ICON_MASKABLE_SVG})
  endif()
  get_filename_component(dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterizing the ${size}px icon" VERBATIM)
endfunction()
