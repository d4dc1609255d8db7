/* A native plug-in of the test game, loaded from the data folder's Plugins folder. */
int orvex_test_plugin_answer(void) { return 42; }
