# The about box, the help launcher and the program icon, part of kobarin_app.
# Included from this folder's CMakeLists.txt after kobarin_app is defined.
target_sources(kobarin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KobarinAbout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Help.cpp
)
set(KOBARIN_ICON_PNGS)
foreach(size 16 22 24 32 48 64)
  list(APPEND KOBARIN_ICON_PNGS ${PROJECT_SOURCE_DIR}/resources/icons/kobarin-${size}.png)
endforeach()
qt_add_resources(kobarin_app kobarin_icons
  PREFIX /kobarin
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${KOBARIN_ICON_PNGS}
)
