# The program's icons, drawn from their SVG sources when the build is
# configured and linked in as PNG images, so that showing one at run time
# needs no SVG renderer.
#
#   trelvane_icon_sources(OUTPUT <file.cpp>
#                         ICON <symbol> <svg> <size>... [ICON <symbol> <svg> <size>...])
#
# For each icon it defines `std::span<const CIconImage> <symbol>` in the
# generated source: one PNG per size listed, smallest first.
function(trelvane_icon_sources)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "OUTPUT" "")
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(dir ${CMAKE_BINARY_DIR}/generated/icons)
  file(MAKE_DIRECTORY ${dir})

  # Split the rest into one list per ICON: symbol, svg, sizes.
  set(icons "")
  set(current "")
  foreach(arg IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(arg STREQUAL "ICON")
      if(current)
        list(APPEND icons "${current}")
      endif()
      set(current "")
    else()
      string(APPEND current "${arg}|")
    endif()
  endforeach()
  if(current)
    list(APPEND icons "${current}")
  endif()

  set(body "// Generated from the SVG files in res/ when the build is configured.\n")
  string(APPEND body "#include \"icons.h\"\n\nnamespace {\n")
  set(spans "")
  foreach(icon IN LISTS icons)
    string(REPLACE "|" ";" fields "${icon}")
    list(REMOVE_ITEM fields "")
    list(POP_FRONT fields symbol svg)
    if(NOT fields)
      message(FATAL_ERROR "trelvane_icon_sources: no size given for ${symbol}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    set(images "")
    foreach(size IN LISTS fields)
      set(png ${dir}/${symbol}-${size}.png)
      execute_process(
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "rsvg-convert could not draw ${svg} at ${size}px")
      endif()
      file(READ ${png} hex HEX)
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      string(APPEND body "constexpr unsigned char k_${symbol}_${size}[] = {${bytes}};\n")
      string(APPEND images "    {${size}, k_${symbol}_${size}},\n")
    endforeach()
    string(APPEND body "constexpr CIconImage k_${symbol}[] = {\n${images}};\n")
    string(APPEND spans "const std::span<const CIconImage> ${symbol} = k_${symbol};\n")
  endforeach()
  string(APPEND body "} // namespace\n\n${spans}")
  file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT "${body}" @ONLY)
endfunction()
