// virlo-import's entry: a plan made from a folder of code, without a display.

int main() {
    return 2; // TODO(cli)
}
