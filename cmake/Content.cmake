# The game's content is laid out next to the executable in content/, so the program finds it without the
# current directory. Text resources and the image effects' shaders are copied; fonts come from Debian's
# fonts-noto-core; generated content (sounds, art) is added by its tool's target.
set(BRITTLE_CONTENT_OUT ${CMAKE_BINARY_DIR}/content)
set(NOTO_DIR /usr/share/fonts/truetype/noto)

file(GLOB_RECURSE BRITTLE_RESOURCE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/resources/*
     ${PROJECT_SOURCE_DIR}/content/shaders/*)
set(BRITTLE_CONTENT_STAMPS)
foreach(src ${BRITTLE_RESOURCE_FILES})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/content ${src})
  add_custom_command(OUTPUT ${BRITTLE_CONTENT_OUT}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${BRITTLE_CONTENT_OUT}/${rel}
    DEPENDS ${src} VERBATIM)
  list(APPEND BRITTLE_CONTENT_STAMPS ${BRITTLE_CONTENT_OUT}/${rel})
endforeach()

set(BRITTLE_FONTS NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSansDevanagari-Regular.ttf NotoSansDevanagari-Bold.ttf)
foreach(font ${BRITTLE_FONTS})
  add_custom_command(OUTPUT ${BRITTLE_CONTENT_OUT}/fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NOTO_DIR}/${font} ${BRITTLE_CONTENT_OUT}/fonts/${font}
    DEPENDS ${NOTO_DIR}/${font} VERBATIM)
  list(APPEND BRITTLE_CONTENT_STAMPS ${BRITTLE_CONTENT_OUT}/fonts/${font})
endforeach()

add_custom_target(brittle_content_files ALL DEPENDS ${BRITTLE_CONTENT_STAMPS})

# Tools that generate content at build time add themselves here.
file(GLOB BRITTLE_TOOL_CMAKE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*/tool.cmake)
foreach(tool ${BRITTLE_TOOL_CMAKE})
  include(${tool})
endforeach()
