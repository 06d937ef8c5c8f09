# The interface art: every content/art/*.svg is rasterized by rsvg-convert (librsvg2-bin) at its own pixel
# size into ${BRITTLE_CONTENT_OUT}/art/<name>.png; the sprite manifest (sizes, nine-slice borders) is copied
# beside the pictures.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

file(GLOB BRITTLE_ART_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/art/*.svg)
set(BRITTLE_ART_OUTPUTS)
foreach(svg ${BRITTLE_ART_SVGS})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${BRITTLE_CONTENT_OUT}/art/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRITTLE_CONTENT_OUT}/art
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterizing art/${name}.png" VERBATIM)
  list(APPEND BRITTLE_ART_OUTPUTS ${png})
endforeach()

add_custom_command(OUTPUT ${BRITTLE_CONTENT_OUT}/art/sprites.json
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/content/art/sprites.json
          ${BRITTLE_CONTENT_OUT}/art/sprites.json
  DEPENDS ${PROJECT_SOURCE_DIR}/content/art/sprites.json VERBATIM)
list(APPEND BRITTLE_ART_OUTPUTS ${BRITTLE_CONTENT_OUT}/art/sprites.json)

add_custom_target(brittle_art ALL DEPENDS ${BRITTLE_ART_OUTPUTS})
add_dependencies(brittle_content_files brittle_art)
