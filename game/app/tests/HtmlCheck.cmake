# A page is well-formed HTML: the checker reads it without a single complaint (it answers 0 even
# for the errors it reports, so its report must be empty).
#   cmake -DXMLLINT=<xmllint> -DPAGE=<page.html> -P HtmlCheck.cmake
execute_process(COMMAND ${XMLLINT} --html --noout ${PAGE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT EXISTS ${PAGE} OR NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "${PAGE} is not well-formed HTML (status ${status})\n${out}${err}")
endif()
