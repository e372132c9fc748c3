# Installs the build tree into PREFIX and checks that the program, its help pages and
# its desktop files are where the desktop and the program itself look for them.
# Arguments: BUILD_DIR, PREFIX, APP_ID.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(expected
  bin/kobarin
  bin/kobarin-calc
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/kobarin.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/kobarin.png)
endforeach()
file(GLOB_RECURSE help_pages RELATIVE ${source_dir}/resources/help ${source_dir}/resources/help/*)
foreach(page ${help_pages})
  list(APPEND expected share/kobarin/help/${page})
endforeach()

# The desktop entry starts the installed program and shows the installed icon.
file(STRINGS ${source_dir}/resources/${APP_ID}.desktop entry)
foreach(line ${entry})
  if(line MATCHES "^Exec=([^ ]+)")
    list(APPEND expected bin/${CMAKE_MATCH_1})
  elseif(line MATCHES "^Icon=(.+)$")
    list(APPEND expected share/icons/hicolor/48x48/apps/${CMAKE_MATCH_1}.png)
  endif()
endforeach()

set(missing)
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "not installed:\n  ${text}")
endif()
message(STATUS "installed: ${PREFIX}")
