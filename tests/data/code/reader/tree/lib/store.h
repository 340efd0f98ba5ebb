// A store: a header that only C++ reads, as C has no classes.
class Store {
public:
    int size() const { return 0; }
};
