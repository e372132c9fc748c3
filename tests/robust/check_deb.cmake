# Builds the .deb from the build tree with cpack and checks it: the files the desktop
# and the program look for, the control fields with the declared dependencies, and the
# packaged kobarin-calc running from an unpacked copy.
# Arguments: BUILD_DIR, WORK_DIR, CPACK, DPKG_DEB, VERSION.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/kobarin_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one kobarin_*.deb in ${WORK_DIR}, found: ${debs}")
endif()

function(dpkg_deb out)
  execute_process(COMMAND ${DPKG_DEB} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb ${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

dpkg_deb(listing -c ${debs})
set(app_id io.github.kobarin_calc.kobarin)
foreach(path
    usr/bin/kobarin
    usr/bin/kobarin-calc
    usr/share/applications/${app_id}.desktop
    usr/share/metainfo/${app_id}.metainfo.xml
    usr/share/icons/hicolor/48x48/apps/kobarin.png
    usr/share/icons/hicolor/scalable/apps/kobarin.svg
    usr/share/kobarin/help/
    usr/share/kobarin/skins/Standard/skin.ini
    usr/share/kobarin/skins/Simple/skin.ini)
  string(FIND "${listing}" " ./${path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not in the package: /${path}\n${listing}")
  endif()
endforeach()
if(listing MATCHES " \\./usr/local/|/tests?/|\\.a\n")
  message(FATAL_ERROR "the package holds files that are not for users:\n${listing}")
endif()

# dpkg-shlibdeps names the libraries (Qt, X11, the C++ runtime); the rest is declared.
dpkg_deb(control -f ${debs} Package Version Section Maintainer Architecture Depends)
foreach(field
    "Package: kobarin\n"
    "Version: ${VERSION}\n"
    "Section: math\n"
    "Maintainer: [^\n]+<[^\n]+@[^\n]+>\n"
    "Architecture: [a-z0-9]+\n"
    "Depends: [^\n]*libqt6widgets6"
    "Depends: [^\n]*libstdc\\+\\+6"
    "Depends: [^\n]*libqt6multimedia6"
    "Depends: [^\n]*fonts-ipafont-gothic")
  if(NOT control MATCHES "${field}")
    message(FATAL_ERROR "control field missing or wrong (${field}):\n${control}")
  endif()
endforeach()

# The packaged front end runs from its unpacked place.
dpkg_deb(ignored -x ${debs} ${WORK_DIR}/root)
execute_process(COMMAND ${WORK_DIR}/root/usr/bin/kobarin-calc 12 + 3 =
                RESULT_VARIABLE rc OUTPUT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT result STREQUAL "15.")
  message(FATAL_ERROR "the packaged kobarin-calc printed '${result}' (status ${rc})")
endif()
file(REMOVE_RECURSE ${WORK_DIR}/root)
message(STATUS "package ok: ${debs}\n${control}")
