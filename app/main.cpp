// Placeholder entry point; the real program (options, window, first scene) follows.
int main() { return 0; }
