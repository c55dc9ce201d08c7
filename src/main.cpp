// The blockbow executable.
int main() { return 0; }
