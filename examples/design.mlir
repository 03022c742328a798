// An example design: the bundled input of scripts/run-example.sh.
ostrel.design @top {
}
