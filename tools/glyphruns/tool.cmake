# The glyph runs of corrected Hindi: for each Devanagari face the game ships, brittle_glyphruns shapes what
# every private-use code of the Hindi correction stands for (HarfBuzz, libharfbuzz-dev) and writes which of
# the face's glyphs draw it to ${BRITTLE_CONTENT_OUT}/fonts/<face>.glyphruns.json, beside the font. Only this
# tool and the tests use HarfBuzz; the game reads the table. A code that cannot be resolved fails the build
# with the tool's line naming the code and its pair.
add_executable(brittle_glyphruns ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${PROJECT_SOURCE_DIR}/game/localization/HindiGsubTable.cpp)
set_target_properties(brittle_glyphruns PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
target_compile_options(brittle_glyphruns PRIVATE -O2)
target_include_directories(brittle_glyphruns PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(brittle_glyphruns PRIVATE PkgConfig::HARFBUZZ)
brittle_warnings(brittle_glyphruns)

set(BRITTLE_GLYPHRUNS_OUTPUTS)
foreach(face NotoSansDevanagari-Regular NotoSansDevanagari-Bold)
  set(out ${BRITTLE_CONTENT_OUT}/fonts/${face}.glyphruns.json)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRITTLE_CONTENT_OUT}/fonts
    COMMAND brittle_glyphruns ${NOTO_DIR}/${face}.ttf ${out}
    DEPENDS brittle_glyphruns ${NOTO_DIR}/${face}.ttf
    COMMENT "Resolving the glyph runs of corrected Hindi in ${face}"
    VERBATIM)
  list(APPEND BRITTLE_GLYPHRUNS_OUTPUTS ${out})
endforeach()
add_custom_target(brittle_glyphruns_tables DEPENDS ${BRITTLE_GLYPHRUNS_OUTPUTS})
add_dependencies(brittle_content_files brittle_glyphruns_tables)
