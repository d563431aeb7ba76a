# Where an installation puts the programs and the module. The module is a
# private library (nothing else links it), so it gets a folder of its own
# under the multiarch library folder, and est03-host reaches it through a
# RUNPATH relative to its own place: no LD_LIBRARY_PATH, no ld.so.conf entry,
# and the tree can be unpacked anywhere.
include(GNUInstallDirs)

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(EST03_INSTALL_MODULEDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/est03")
else()
  set(EST03_INSTALL_MODULEDIR "lib/est03")
endif()
set(EST03_INSTALL_BINDIR "bin")
file(RELATIVE_PATH EST03_BIN_TO_MODULEDIR "/${EST03_INSTALL_BINDIR}" "/${EST03_INSTALL_MODULEDIR}")
file(RELATIVE_PATH EST03_MODULEDIR_TO_BIN "/${EST03_INSTALL_MODULEDIR}" "/${EST03_INSTALL_BINDIR}")
