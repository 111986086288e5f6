# The Qt desktop's font, shipped with the program so that its text is the same whatever fonts a
# machine has: Debian's Liberation Sans (fonts-liberation2) renamed Kestravin Sans, so that no
# installed Liberation Sans of another version stands in for it (python3-fonttools; without
# it the file is copied as it is). It lies beside the program in the build folder and is
# installed to share/kestravin, where the program looks for it next, with its licence.
find_file(KESTRAVIN_DESKTOP_FONT_SOURCE LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(KESTRAVIN_DESKTOP_FONT_LICENSE copyright
  PATHS /usr/share/doc/fonts-liberation2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(KESTRAVIN_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(kestravin_font_tools OFF)
if(KESTRAVIN_FONT_PYTHON)
  execute_process(COMMAND ${KESTRAVIN_FONT_PYTHON} -c "import fontTools"
    RESULT_VARIABLE no_font_tools OUTPUT_QUIET ERROR_QUIET)
  if(no_font_tools EQUAL 0)
    set(kestravin_font_tools ON)
  endif()
endif()
set(KESTRAVIN_DESKTOP_FONT ${CMAKE_BINARY_DIR}/kestravin-sans.ttf)
set(KESTRAVIN_DESKTOP_FONT_LICENSE_COPY ${CMAKE_BINARY_DIR}/kestravin-sans-license.txt)
if(kestravin_font_tools)
  set(make_font ${KESTRAVIN_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/ui/platform/web/web_font.py
    --whole ${KESTRAVIN_DESKTOP_FONT_SOURCE} ${KESTRAVIN_DESKTOP_FONT})
else()
  message(STATUS "No python3-fonttools: the desktop's font is Liberation Sans by its own name")
  set(make_font ${CMAKE_COMMAND} -E copy ${KESTRAVIN_DESKTOP_FONT_SOURCE}
    ${KESTRAVIN_DESKTOP_FONT})
endif()
add_custom_command(OUTPUT ${KESTRAVIN_DESKTOP_FONT} ${KESTRAVIN_DESKTOP_FONT_LICENSE_COPY}
  COMMAND ${make_font}
  COMMAND ${CMAKE_COMMAND} -E copy ${KESTRAVIN_DESKTOP_FONT_LICENSE}
          ${KESTRAVIN_DESKTOP_FONT_LICENSE_COPY}
  DEPENDS ${PROJECT_SOURCE_DIR}/ui/platform/web/web_font.py ${KESTRAVIN_DESKTOP_FONT_SOURCE}
          ${KESTRAVIN_DESKTOP_FONT_LICENSE}
  COMMENT "The desktop's font: Liberation Sans as Kestravin Sans")
add_custom_target(kestravin-desktop-font ALL
  DEPENDS ${KESTRAVIN_DESKTOP_FONT} ${KESTRAVIN_DESKTOP_FONT_LICENSE_COPY})
install(FILES ${KESTRAVIN_DESKTOP_FONT} ${KESTRAVIN_DESKTOP_FONT_LICENSE_COPY}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kestravin)
# Where the installed program finds it, from its own folder.
file(RELATIVE_PATH KESTRAVIN_FONT_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/kestravin)
