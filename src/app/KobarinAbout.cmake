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
# The icon goes into the program as pixels: made at start without the PNG decoder.
add_executable(kobarin_icon_pixels ${CMAKE_CURRENT_LIST_DIR}/build-tools/icon_pixels.cpp)
target_link_libraries(kobarin_icon_pixels PRIVATE Qt6::Gui)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/IconPixels.cpp
  COMMAND kobarin_icon_pixels ${CMAKE_CURRENT_BINARY_DIR}/IconPixels.cpp ${KOBARIN_ICON_PNGS}
  DEPENDS kobarin_icon_pixels ${KOBARIN_ICON_PNGS}
  COMMENT "Program icon as pixels" VERBATIM)
target_sources(kobarin_app PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/IconPixels.cpp)
