# The browser build (Emscripten toolchain, the `web` preset; scripts/web-build.sh sets it up): the same
# libraries as the desktop build, built for WebAssembly from Debian's sources by scripts/web-libs.sh into
# BRITTLE_WEB_LIBS, given the target names the desktop build finds them by; the header-only ones come from
# Debian's packages. OpenGL is WebGL 2, reached through the GLES 3 headers (platform/web/include stands in
# for libepoxy). The content is the native build's (BRITTLE_WEB_CONTENT: its tools run on this machine),
# packed into the download.
set(BRITTLE_WEB_LIBS "" CACHE PATH "prefix of the WebAssembly libraries (scripts/web-libs.sh)")
set(BRITTLE_WEB_CONTENT "" CACHE PATH "the native build's content folder, packed into the download")
if(NOT EXISTS ${BRITTLE_WEB_LIBS}/lib/libSDL2.a OR NOT EXISTS ${BRITTLE_WEB_CONTENT}/resources)
  message(FATAL_ERROR "the browser build needs its libraries and the native content: run scripts/web-build.sh")
endif()

# The compile flags every object shares: C++ exceptions are caught (the game catches format errors).
# Coroutines come from <experimental/coroutine> here (platform/web/include/coroutine), which this clang warns
# about; a routine handing over to the next one is a tail call, which WebAssembly has as a feature of its own
# (every browser of the last years has it). Only those required tail calls are made: this clang's optional
# ones free the caller's stack before the callee has read the copies of arguments passed by value (a tap's
# ray arrived with its origin overwritten), so they are turned off.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -mtail-call -fno-optimize-sibling-calls)
add_link_options(-fexceptions -mtail-call)

function(brittle_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${arg_LIBS})
    list(APPEND libs ${BRITTLE_WEB_LIBS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

set(inc ${BRITTLE_WEB_LIBS}/include)
brittle_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES ${inc}/SDL2 ${inc})
brittle_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES ${inc}/SDL2 ${inc})
brittle_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES ${inc}/bullet)
brittle_web_library(PkgConfig::FREETYPE LIBS libfreetype.a INCLUDES ${inc}/freetype2)
brittle_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${inc})
brittle_web_library(PkgConfig::EPOXY)
# Stand-ins for what this toolchain lacks (<epoxy/gl.h>, <coroutine>), for every target of the build.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/include)

# Header-only libraries from Debian, each through a folder that holds only it (never all of /usr/include,
# whose C library headers are not the browser's).
set(BRITTLE_WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
foreach(dir nlohmann glm fmt)
  file(MAKE_DIRECTORY ${BRITTLE_WEB_HEADERS}/${dir})
  file(CREATE_LINK /usr/include/${dir} ${BRITTLE_WEB_HEADERS}/${dir}/${dir} SYMBOLIC)
endforeach()
brittle_web_library(nlohmann_json::nlohmann_json INCLUDES ${BRITTLE_WEB_HEADERS}/nlohmann)
brittle_web_library(glm::glm INCLUDES ${BRITTLE_WEB_HEADERS}/glm)
brittle_web_library(fmt::fmt INCLUDES ${BRITTLE_WEB_HEADERS}/fmt DEFINES FMT_HEADER_ONLY)
brittle_web_library(Threads::Threads)

# What only the page's program needs: WebGL 2, a file system kept in IndexedDB, the page's side (pre.js),
# the content packed as brittle.data, memory that grows with the levels.
function(brittle_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_brittle_ui_rect,_brittle_device_language,_brittle_analytics_answered,_brittle_analytics_beacon
    # What SDL2's JavaScript calls (emscripten's own SDL port adds these too); in a file, as their names
    # start with a dollar sign.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.json
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${BRITTLE_WEB_CONTENT}@/content")
  # A changed content file packs the download again.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${BRITTLE_WEB_CONTENT}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js ${content})
  # The page of our own beside the program, with the game's icon from the native build.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html
            $<TARGET_FILE_DIR:${target}>/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BRITTLE_WEB_CONTENT}/../icons/128x128/brittle.png
            $<TARGET_FILE_DIR:${target}>/icon.png VERBATIM)
endfunction()
