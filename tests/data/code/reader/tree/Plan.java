class Plan {
    /** Reads the attachment. */
    void lesBilag(String fil) { }
}
