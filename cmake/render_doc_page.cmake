# Renders one Markdown page of the documentation as an HTML page with
# cmark-gfm (tables included): a whole document around its body, its title
# the page's first heading, links to the other Markdown pages turned into
# links to their HTML.
# cmake -DCMARK=... -DINPUT=page.md -DOUTPUT=page.html -P render_doc_page.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMARK} -e table -e autolink ${INPUT} RESULT_VARIABLE status OUTPUT_VARIABLE body ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot render ${INPUT}: ${err}")
endif()
string(REGEX REPLACE "href=\"([^\":/]+)\\.md\"" "href=\"\\1.html\"" body "${body}")
file(STRINGS ${INPUT} heading LIMIT_COUNT 1 REGEX "^# ")
string(REGEX REPLACE "^# " "" title "${heading}")
string(REPLACE "&" "&amp;" title "${title}")
string(REPLACE "<" "&lt;" title "${title}")
file(WRITE ${OUTPUT}.tmp "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>body{max-width:52em;margin:2em auto;padding:0 1em;font-family:sans-serif;line-height:1.45}
table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.25em .5em;vertical-align:top}
code,pre{background:#f3f3f3}pre{padding:.5em;overflow:auto}img{max-width:100%}</style>
</head>
<body>
${body}</body>
</html>
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
