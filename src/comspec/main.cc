// vellumex-comspec: the command interpreter for hosts without DOS.
int main() { return 127; }
