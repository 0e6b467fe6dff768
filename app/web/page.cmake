# The web build's programs: the headless game for Node, and the page (into build/web/page).

# The same headless game as natively, on Node's real file system (--data-dir, --trace, the font).
add_executable(pursuit main.cpp)
target_compile_definitions(pursuit PRIVATE PURSUIT_NO_WINDOW)
target_link_libraries(pursuit PRIVATE app_lib SDL2::SDL2)
# A memory of fixed size, which the code reaches without reloading where it starts after each
# call, as it must where memory may grow; a 1200 s run uses under 32 MB of it.
target_link_options(pursuit PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sINITIAL_MEMORY=268435456 "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/node_pre.js")
set_property(TARGET pursuit APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/node_pre.js)

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(pursuit_page button_log.cpp page_main.cpp page_runner.cpp)
target_link_libraries(pursuit_page PRIVATE app_lib frontend SDL2::SDL2)
set_target_properties(pursuit_page PROPERTIES OUTPUT_NAME pursuit RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(pursuit_page PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js"
  "SHELL:--preload-file ${font}@${font}"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS
  # What SDL's Web Audio code calls from its inline JavaScript (a file: the names start with "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library_functions.json)
set_property(TARGET pursuit_page APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js
  ${CMAKE_CURRENT_SOURCE_DIR}/web/library_functions.json)
# The page around the canvas, its manifest and the app icon the native build drew.
set(PURSUIT_HOST_ICONS "" CACHE PATH "Where the native build's make_app_icon drew icon-192.png and icon-512.png")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${page_dir}/index.html COPYONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest ${page_dir}/manifest.webmanifest COPYONLY)
set(page_files ${page_dir}/index.html ${page_dir}/manifest.webmanifest)
if(PURSUIT_HOST_ICONS)
  foreach(size 192 512)
    configure_file(${PURSUIT_HOST_ICONS}/icon-${size}.png ${page_dir}/icon-${size}.png COPYONLY)
    list(APPEND page_files ${page_dir}/icon-${size}.png)
  endforeach()
endif()
# The service worker, versioned by the files it keeps.
add_custom_command(OUTPUT ${page_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page_dir} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/write_sw.cmake
  DEPENDS pursuit_page ${page_files} ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${CMAKE_CURRENT_SOURCE_DIR}/web/write_sw.cmake
  COMMENT "Versioning the page's service worker"
  VERBATIM)
add_custom_target(page_service_worker ALL DEPENDS ${page_dir}/sw.js)
