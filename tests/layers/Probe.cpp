// Includes the one header the build names, to show which layers' headers a
// library can reach. Built only by the layer tests.
#include IKM30_PROBE_HEADER
