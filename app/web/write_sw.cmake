# cmake -DPAGE=DIR -DTEMPLATE=sw.js -P write_sw.cmake: DIR/sw.js with the version of the page's
# files in it, so that a new build is a new service worker.
set(all "")
foreach(name index.html pursuit.js pursuit.wasm pursuit.data manifest.webmanifest icon-192.png icon-512.png)
  if(EXISTS ${PAGE}/${name})
    file(SHA256 ${PAGE}/${name} hash)
    string(APPEND all "${name}=${hash};")
  endif()
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 PURSUIT_PAGE_VERSION)
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
